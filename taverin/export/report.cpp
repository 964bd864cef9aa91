/*
 * Holds the single failure record that exports clear, fill and hand out by reference.
 */
#include "taverin/export/report.h"

#include <utility>

namespace {

ExportReport lastReport;

}  // namespace

ExportReport& LastExportReport() { return lastReport; }

void ClearExportReport() { lastReport = ExportReport{}; }

int ExportFailed(int failureResult, ExportCause cause, std::string file, std::string reason) {
  // The output field is left alone, so text stored there earlier survives.
  lastReport.cause = cause;
  lastReport.file = std::move(file);
  lastReport.reason = std::move(reason);
  return failureResult;
}

std::string ShownLocaleName(const char* name) {
  return name && *name ? std::string(name) : std::string("(default)");
}
