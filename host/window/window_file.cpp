// The file chooser: the toolkit's own file dialog.
#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "host/kernel/settings.h"
#include "host/window/window_impl.h"

using namespace hostwin;

// Asks the user for one file to open or save through a modal Qt dialog or, when the
// filechooser_record setting is non-empty, logs the request and returns a preset answer without
// showing a dialog. A cancel or an empty answer returns false and leaves both outputs untouched.
// The filter index counts from zero into the ";;"-separated list and is both input and output;
// either output pointer may be null.
bool hostChooseFile(HWIN owner, bool save, const char* title, const char* suggested,
                    const char* filters, int* filter, std::string* path) {
  ensureApp();
  QString head = fromQueue(title ? title : "");
  QString name = fromQueue(suggested ? suggested : "");
  QStringList filterList = fromQueue(filters ? filters : "").split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  // An index outside the list falls back to 0: with three filters, 3 and -1 both select the first.
  int chosen = filter && *filter >= 0 && *filter < filterList.size() ? *filter : 0;

  if (!hostSetting("filechooser_record").empty()) {
    appendRecord("filechooser_record",
                 std::string("filechooser mode=") + (save ? "save" : "open") +
                     " owner=" + describeWindow(owner) + " title=" + head.toStdString() +
                     " suggested=" + name.toStdString() +
                     " filters=" + filterList.join(QStringLiteral("|")).toStdString());
    std::string answer = hostSetting("filechooser_answer");
    if (answer.empty()) return false;
    if (filter) {
      int n = static_cast<int>(hostSettingInt("filechooser_filter", 0));
      *filter = n >= 0 && n < filterList.size() ? n : 0;
    }
    if (path) *path = answer;
    return true;
  }

  HWIN o = lookup(owner);
  // A child control is swapped for its top-level window; the desktop or an unknown owner leaves
  // the dialog without a parent.
  QWidget* ow = o && o != desktop() && o->widget ? o->widget->window() : nullptr;
  QFileDialog dialog(ow, head, QDir::homePath());
  dialog.setNameFilters(filterList);
  if (!filterList.isEmpty()) dialog.selectNameFilter(filterList[chosen]);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The program asks before it replaces a file, in its own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (save && !name.isEmpty()) dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // The lookup is by text, so duplicate filters report the first match; no match gives -1, which
  // becomes 0 below.
  if (filter) *filter = static_cast<int>(filterList.indexOf(dialog.selectedNameFilter()));
  if (filter && *filter < 0) *filter = 0;
  if (path) *path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
  return true;
}
