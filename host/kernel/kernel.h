// Kernel services: files in the program's path form, environment, program
// start, modules, system information and devices. The process's code pages
// are the text layer's (host/text/text.h).
// Every operation returns 0 for success unless it says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum : uint32_t {
  kKernelOk = 0,
  kKernelFileNotFound = 2,
  kKernelPathNotFound = 3,
  kKernelAccessDenied = 5,
  kKernelInvalidHandle = 6,
  kKernelNoMemory = 8,
  kKernelWriteFault = 29,
  kKernelReadFault = 30,
  kKernelFileExists = 80,
  kKernelInvalidParameter = 87,
  kKernelModNotFound = 126,
  kKernelProcNotFound = 127,
  kKernelDeviceError = 0xFF13,
};

// Paths keep the program's form: "C:\LANGUAGE\de\TAVRMRI.DLL" or
// "\language\locale\default.loc" (boot drive). Drive X maps to the setting
// drive.x, else <host root>/drives/x. "\" and "/" separate; existing
// components are matched without regard to case. Absolute POSIX paths pass
// unchanged (still matched without regard to case where they do not exist
// as written).
std::string hostPath(const char* programPath);
// The same as an absolute path without "." or ".." components, a relative
// one taken from the current directory.
std::string hostFullPath(const char* programPath);

// Files.
using HFILE = intptr_t;
constexpr HFILE kNoFile = -1;

// What to do when the file exists / does not exist.
enum : uint32_t {
  kFailIfExists = 0x0000,
  kOpenIfExists = 0x0001,
  kReplaceIfExists = 0x0002,
  kFailIfNew = 0x0000,
  kCreateIfNew = 0x0010,
};
// Access, sharing and inheritance.
enum : uint32_t {
  kAccessRead = 0x0000,
  kAccessWrite = 0x0001,
  kAccessReadWrite = 0x0002,
  kShareDenyReadWrite = 0x0010,
  kShareDenyWrite = 0x0020,
  kShareDenyRead = 0x0030,
  kShareDenyNone = 0x0040,
  kNoInherit = 0x0080,
  kFailOnError = 0x2000,  // report errors as return codes (always so here)
};
constexpr uint32_t kFileArchived = 0x0020;

uint32_t hostOpenFile(const char* path, HFILE* file, uint32_t openFlags, uint32_t openMode,
                      uint32_t attributes = 0);
uint32_t hostReadFile(HFILE file, void* buffer, size_t length, size_t* read);
uint32_t hostWriteFile(HFILE file, const void* buffer, size_t length, size_t* written);
// Reads from offset without moving the file's position; *read is short
// only at the end of the file.
uint32_t hostReadFileAt(HFILE file, uint64_t offset, void* buffer, size_t length, size_t* read);
uint32_t hostFileSize(HFILE file, uint64_t* size);
uint32_t hostCloseFile(HFILE file);
uint32_t hostDeleteFile(const char* path);
uint32_t hostMakeDir(const char* path);
bool hostFileExists(const char* path);
// Only regular files open; anything else (a directory, a FIFO, a device)
// is refused at once with kKernelAccessDenied.
//
// Replacing a file's content. A piece is length bytes of data, or, when
// data is null, length bytes of the old file from offset.
struct HostFilePiece {
  const void* data;
  uint64_t offset;
  size_t length;
};
// Gives the existing regular file at path the pieces as its content; old is
// that file open for reading (kNoFile when no piece takes from it). Refused
// with kKernelAccessDenied when path is not a regular file or its owner's
// write bit is clear (the mode decides, for root as well). The new content
// goes to a new file beside path that is synced and renamed over it; where
// the directory refuses the new file, or the file has further hard links,
// the file is rewritten in place instead: the changed bytes are prepared
// in full first, then written, the file cut to length and synced. The mode
// is kept either way, and on a failure before the write the file is left as
// it was. Leftover new files of killed runs (".<name>.<12 hex digits>.new",
// older than a minute, the caller's own) beside path are removed.
uint32_t hostRewriteFile(const char* path, HFILE old, const HostFilePiece* pieces, size_t count);
// hostRewriteFile with data as the whole content; a missing file is made.
uint32_t hostReplaceFile(const char* path, const void* data, size_t length);
// A C stream on a program path.
FILE* hostFopen(const char* path, const char* mode);
// The whole content of a file (a POSIX path); *ok (when given) is false when
// it cannot be opened or a read fails, and the text is then what was read.
std::string hostReadWholeFile(const std::string& path, bool* ok = nullptr);
// Syncs a file, or a directory's entries (directory true), to the disk.
// False when it cannot be opened or the sync fails.
bool hostSyncPath(const char* path, bool directory);

// Environment variables, as they are; nullptr when unset.
const char* hostGetEnv(const char* name);

// Starts a program synchronously from an argument vector (args[0] is the
// program), never through a shell. A plain name is looked up along PATH,
// exactly, then without regard to case, then without a trailing ".EXE".
// stdoutPath / stderrPath, when given, receive the streams ("/dev/null" to
// discard). *exitStatus is the program's exit status, 128 + the signal that
// ended it. environment, when given, is the program's whole environment
// ("name=value" entries) instead of this process's.
uint32_t hostRunProgram(const std::vector<std::string>& args, const char* stdoutPath,
                        const char* stderrPath, int* exitStatus,
                        const std::vector<std::string>* environment = nullptr);
// The full path a plain program name resolves to; empty when none.
std::string hostFindProgram(const std::string& name);

// Modules. A module is loaded by a program path, or by a bare name along the
// module search path (setting "libpath", directories separated by ";",
// default the program's directory and its language/<ll> directories). Its
// file's bytes are kept; the window system reads resources from them.
// "VXBIDI" is the platform's own module, present unless setting vxbidi = no.
struct HostModule;
using HMODULE = HostModule*;
uint32_t hostLoadModule(const char* nameOrPath, HMODULE* module, char* failName = nullptr,
                        size_t failSize = 0);
uint32_t hostQueryProcAddr(HMODULE module, const char* name, void** proc);
uint32_t hostFreeModule(HMODULE module);
const std::string& hostModuleData(HMODULE module);
const std::string& hostModulePath(HMODULE module);

// A part of the program built as a shared object of its own: the file of
// that name beside the running executable (its real directory, never a
// search path or the current directory), loaded for the rest of the
// process. *entry is the address of the named entry point; on failure it is
// null and error, when given, holds the reason (the dynamic loader's own).
uint32_t hostLoadProgramPart(const char* file, const char* entryName, void** entry,
                             std::string* error = nullptr);

// The bidirectional library's language-information entry point.
using BidiLangInfoProc = int32_t (*)(int32_t, int32_t, int32_t, int32_t);
// Its name in "VXBIDI"; the platform's own module answers non-zero.
inline constexpr char kBidiLangInfoEntry[] = "BidiLangInfo";
// Further entry points of "VXBIDI" that another layer of the platform
// provides (the window system's bidirectional attributes); a later entry of
// the same name replaces the earlier one.
void hostAddBuiltinEntry(const char* name, void* proc);

// System information.
uint32_t hostQueryBootDrive(uint32_t* drive);  // 1 = A, 3 = C
uint32_t hostQueryVersion(uint32_t* major, uint32_t* minor);

// Devices. Only devices named by the setting "devices" exist. Each records
// its requests, one line each, in <host root>/<name>.log ("UNICODE$" in
// unicode.log); one named by the setting "refuse_devices" refuses them.
uint32_t hostOpenDevice(const char* name, HFILE* device);
uint32_t hostDevIOCtl(HFILE device, uint32_t category, uint32_t function, const void* parm,
                      size_t parmLength, const void* data, size_t dataLength);
uint32_t hostCloseDevice(HFILE device);

// Creates a new, empty file with a unique name beginning with prefix in the
// directory dir (program path form), exclusively and readable only by the
// user (mode 0600). *path receives its full path.
uint32_t hostCreateTempFile(const char* dir, const char* prefix, std::string* path);
// Removes the files of hostCreateTempFile with that prefix in dir (program
// path form) that killed runs left: regular files named exactly as it
// names them, the user's own, last changed more than a minute ago. Nothing
// else in dir is touched, however its name begins.
void hostRemoveTempLeftovers(const char* dir, const char* prefix);

// Directory trees. These take absolute POSIX paths exactly as written: no
// drive mapping and no matching without regard to case, since the names
// they make are looked up by other programs that match case exactly.
// Makes dir and every missing parent (mode 0755).
uint32_t hostMakeDirs(const char* dir);
// A new, empty directory (mode 0755) with a unique name beginning with
// prefix inside dir. *path receives its full path.
uint32_t hostCreateTempDir(const char* dir, const char* prefix, std::string* path);
// Puts the directory from in the place of path: when path exists the two
// are exchanged in one step and the old tree is then removed, so that path
// is never missing and never half written. On failure path is as it was.
uint32_t hostReplaceDir(const char* from, const char* path);
// Removes a file or a directory tree; links are removed, not followed.
uint32_t hostRemoveTree(const char* path);
// Removes what killed runs left in dir: the files and trees whose names
// begin with prefix, that are the user's own and were last changed more than
// a minute ago (a younger one may be a running process's).
void hostRemoveLeftovers(const char* dir, const char* prefix);
// The names in a directory, sorted, without "." and "..". Empty when it
// cannot be read.
std::vector<std::string> hostListDir(const char* dir);
// Where the system keeps glibc's locale sources (locales/) and character
// maps (charmaps/): the directories named by I18NPATH, then the setting
// i18n_dir (default /usr/share/i18n), the order localedef searches in.
std::vector<std::string> hostI18nDirs();
// Writes a whole new file at path (a POSIX path): the data goes to a new
// file beside it, is synced and then renamed to path, so that path is never
// half written. An existing path is replaced only when replace is true
// (kKernelFileExists otherwise, path untouched). On failure nothing is
// left beside path; *error, when given, receives the system's reason.
uint32_t hostWriteNewFile(const char* path, const void* data, size_t length, bool replace,
                          std::string* error = nullptr);
