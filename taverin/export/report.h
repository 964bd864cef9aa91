// Why the last export failed, beyond its result: the file it concerns and
// the reason as one English line for a batch run's standard error, a cause
// the window turns into its own words, and what a program it ran printed.
#pragma once

#include <cstdint>
#include <string>

enum class ExportCause : uint8_t {
  None,
  BadName,       // the name cannot be a class or file name
  NoLocale,      // the locale cannot be opened
  NoFile,        // the file it needs is missing (classes.zip, WIN.INI)
  FileRefused,   // not a file it may read or write, or not one of the form it needs
  NoProgram,     // the program it runs is not on PATH
  ProgramFailed, // the program ran and failed (output holds what it printed)
  WriteFailed,   // the file or the profile cannot be written
};

struct ExportReport {
  ExportCause cause = ExportCause::None;
  std::string file;
  std::string reason;
  std::string output;
};

// The report of the export that ran last; each export clears it first.
ExportReport& LastExportReport();
void ClearExportReport();
// Notes the failure; returns failureResult, so that an export can end with
// return ExportFailed(...).
int ExportFailed(int failureResult, ExportCause cause, std::string file, std::string reason);
// The locale's name as a report shows it: "(default)" for the empty name.
std::string ShownLocaleName(const char* name);
