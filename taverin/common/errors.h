// Error reporting of the interactive program: every error box the program
// shows is one line of the table in errors.cpp, named here by its place.
// A caller names its entry; the table gives the message, the location code,
// who owns the box and what follows it. The box itself is the window
// part's (taverin/shell/shell.h, ReportError).
#pragma once

#include <cstdint>
#include <string>

// Location codes "TAVERIN 001" and up; each value is its number.
// Code 001 also ends the literal box of a missing resource module
// (ReportResourceModuleMissing).
enum class ErrorSite : uint8_t {
  // start-up
  BufferAllocation = 1,
  StartupConverter = 2,
  SystemLocaleList = 3,
  UserLocaleList = 4,
  LanguageListMissing = 5,
  CollationListMissing = 6,
  MainWindowCreate = 7,
  HelpSetup = 8,
  // main window
  ContainerCreate = 9,
  LocalePointer = 10,
  DefaultLocaleOpen = 11,
  DefaultLocaleName = 12,
  UserLocaleInsert = 13,
  DefaultLocaleMake = 14,
  MainTitle = 15,
  // notebook creation
  TabTextsMissing = 16,
  StatusTextsMissing = 17,
  NotebookDialog = 18,
  // commands of the main window
  DeleteNoSelection = 19,
  DeleteCommit = 20,
  OpenNoSelection = 21,
  OpenLocale = 22,
  OpenConverter = 23,
  OpenBackup = 24,
  DefaultNoSelection = 25,
  DefaultNational = 26,
  DefaultDefaultNational = 27,
  DefaultLocaleFile = 28,
  JavaNoSelection = 29,
  JavaGenerate = 30,
  EnterLocale = 31,
  EnterConverter = 32,
  EnterBackup = 33,
  // container records and drag
  RecordNameMemory = 34,
  RecordTextMemory = 35,
  RecordDescription = 36,
  RecordDescriptionMemory = 37,
  DragLocale = 38,
  DragCodepage = 39,
  DragInfo = 40,
  // pages
  TimeFormatEmpty = 41,
  TimeFormatEmptyAfterEdit = 42,
  TimeWrite = 43,
  TimeReopen = 44,
  MessagesWrite = 45,
  MessagesReopen = 46,
  DateWrite = 47,
  DateReopen = 48,
  MonetaryWrite = 49,
  MonetaryReopen = 50,
  NumericWrite = 51,
  NumericReopen = 52,
  CollationWrite = 53,
  CollationReopen = 54,
  AdvancedWrite = 55,
  AdvancedReopen = 56,
  AdvancedShow = 57,
  CountryRebase = 58,
  CountryRebaseSelf = 59,
  CountryRebaseOpen = 60,
  CountryConverter = 61,
  CountryWrite = 62,
  CountryReopen = 63,
  // new-locale dialog
  NewLocaleBase = 64,
  NewLocaleExists = 65,
  NewLocaleRefused = 66,
  NewLocaleCommit = 67,
  NewLocaleOpen = 68,
  NewLocaleConverter = 69,
  // notebook frame
  NotebookCommit = 70,
  UndoRestore = 71,
  UndoOpen = 72,
  UndoConverter = 73,
  UndoBackup = 74,
  NewLocaleBackup = 75,
  // making a locale available to Linux programs
  GlibcNoSelection = 76,
  GlibcName = 77,
  GlibcLocale = 78,
  GlibcLocaledef = 79,
  GlibcSources = 80,
  GlibcWrite = 81,
  GlibcCompile = 82,
  // restoring the changes a crashed window left
  RecoveryCommit = 86,
  GlibcModifier = 95,
  // using a locale in the desktop session
  SessionNoSelection = 96,
  SessionAllCategories = 97,
  SessionNotLoadable = 98,
  SessionNotOurs = 99,
  SessionPath = 100,
  SessionWrite = 101,
  SessionSetting = 102,
  SessionStop = 103,
  // making a locale available to programs on ICU and on a JVM
  IcuNoSelection = 105,
  OutsideName = 106,
  OutsideLocale = 107,
  IcuGenrb = 108,
  IcuWrite = 109,
  IcuCompile = 110,
  JarNoSelection = 111,
  JarJdk = 112,
  JarWrite = 113,
  JarCompile = 114,
  // locales as LDML files
  LdmlNoSelection = 115,
  LdmlLocale = 116,
  LdmlWrite = 117,
  LdmlRead = 118,
  LdmlRefused = 119,
  LdmlMalformed = 120,
  LdmlName = 121,
  LdmlMake = 122,
  // the new-locale dialog: the rule a refused name breaks
  NewLocaleNameLength = 125,
  NewLocaleNameCharacter = 126,
};

// Who owns an entry's box.
enum class ErrorOwner : uint8_t {
  Desktop,  // start-up
  Client,   // the main client window
  Caller,   // the window whose procedure reports it
};

// What follows the box.
enum class ErrorThen : uint8_t {
  GoOn,          // the caller goes on; the clock stays stopped
  RestartClock,  // the caller goes on with the clock running again
  Fatal,         // EndProgram: the process ends with status 1
};

struct ErrorEntry {
  ErrorSite site;
  uint32_t message;  // string id of the resource module
  ErrorOwner owner;
  ErrorThen then;
};

// The table's entry for a site; every site has one.
const ErrorEntry& ErrorEntryOf(ErrorSite site);
// "TAVERIN nnn" into code (at least 12 bytes).
void ErrorLocationCode(ErrorSite site, char* code);
// A message's text with each "%1".."%4" replaced by the matching value.
std::string FilledMessage(const char* text, const std::string (&values)[4]);
