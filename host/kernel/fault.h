// Fault injection at the platform seam. A test arms a fault point so that
// its Nth call from now fails, or ends the process there as a kill would;
// the program itself is never changed. Each host service that can fail this
// way asks hostFault at its entry (or before each step it takes) and fails
// when it answers true.
//
// The points are this one list: a point that is not in it cannot be named,
// and arming a value outside it ends the process with a message, so that a
// test can never arm nothing and pass without testing anything.
#pragma once

#include <cstdint>

// X(enumerator, the host operation it fails). RewriteStep is each write of
// hostRewriteFile's in-place path (its journal, the file, their syncs), and
// ProfileSetUp each step of the profile's first use.
#define HOST_FAULT_POINTS(X)                          \
  /* kernel: files, programs, modules, devices */     \
  X(OpenFile, "hostOpenFile")                         \
  X(ReadFile, "hostReadFile")                         \
  X(WriteFile, "hostWriteFile")                       \
  X(FileSize, "hostFileSize")                         \
  X(DeleteFile, "hostDeleteFile")                     \
  X(MakeDir, "hostMakeDir")                           \
  X(ReplaceFile, "hostReplaceFile")                   \
  X(RewriteFile, "hostRewriteFile")                   \
  X(RewriteStep, "hostRewriteStep")                   \
  X(Fopen, "hostFopen")                               \
  X(CreateTempFile, "hostCreateTempFile")             \
  X(MakeDirs, "hostMakeDirs")                         \
  X(CreateTempDir, "hostCreateTempDir")               \
  X(ReplaceDir, "hostReplaceDir")                     \
  X(RemoveTree, "hostRemoveTree")                     \
  X(OpenDevice, "hostOpenDevice")                     \
  X(DevIOCtl, "hostDevIOCtl")                         \
  X(RunProgram, "hostRunProgram")                     \
  X(LoadModule, "hostLoadModule")                     \
  X(QueryProcAddr, "hostQueryProcAddr")               \
  /* text: code pages and conversion */               \
  X(QueryCodepages, "hostQueryCodepages")             \
  X(CreateConverter, "createConverter")               \
  X(ConvertToUcs, "convertToUcs")                     \
  X(ConvertStringFromUcs, "convertStringFromUcs")     \
  /* locale */                                        \
  X(OpenLocale, "openLocale")                         \
  X(QueryLocaleName, "queryLocaleName")               \
  X(QueryLocaleItem, "queryLocaleItem")               \
  X(ListLocales, "listLocales")                       \
  X(QueryUserLocaleLabels, "queryUserLocaleLabels")   \
  X(MakeUserLocale, "makeUserLocale")                 \
  X(SetUserLocaleItem, "setUserLocaleItem")           \
  X(DeleteUserLocale, "deleteUserLocale")             \
  X(CommitUserLocales, "commitUserLocales")           \
  /* profile */                                       \
  X(QueryProfileString, "queryProfileString")         \
  X(WriteProfileString, "writeProfileString")         \
  X(ProfileSetUp, "profileSetUpStep")                 \
  /* window system and help */                        \
  X(CreateFrame, "hostCreateFrame")                   \
  X(CreateWindow, "hostCreateWindow")                 \
  X(CreateContainer, "hostCreateContainer")           \
  X(LoadDialog, "hostLoadDialog")                     \
  X(LoadString, "hostLoadString")                     \
  X(LoadList, "hostLoadList")                         \
  X(LoadPointer, "hostLoadPointer")                   \
  X(LoadMenu, "hostLoadMenu")                         \
  X(AllocDragInfo, "hostAllocDragInfo")               \
  X(CreateHelpInstance, "hostCreateHelpInstance")     \
  X(AssociateHelp, "hostAssociateHelp")

enum class FaultPoint : uint8_t {
#define HOST_FAULT_ENUMERATOR(name, operation) name,
  HOST_FAULT_POINTS(HOST_FAULT_ENUMERATOR)
#undef HOST_FAULT_ENUMERATOR
};

// The host operation a point fails ("hostOpenFile"); "?" outside the list.
const char* hostFaultPointName(FaultPoint point);

// Arm: the nth call (1 = the next one) of the point fails; every call from
// then on fails when sticky is set. A point outside the list, or nth below
// 1, is a fault of the caller: the process ends with a message.
void hostArmFault(FaultPoint point, int nth, bool sticky = false);
// Arm: at the nth call of the point the process is killed (SIGKILL), as a
// user or the system would kill it there.
void hostArmKill(FaultPoint point, int nth);
// The point of that name ("hostOpenFile"); false when there is none.
bool hostFaultPointOfName(const char* name, FaultPoint* point);
void hostClearFaults();
// The points armed that have not failed yet.
int hostArmedFaults();
bool hostFault(FaultPoint point);
