// The reference for the start-up benchmark: a Qt 6 window as small as a
// window of this kind can be, a menu bar of two menus and a line of text,
// 300 x 260. It loads the font a menu bar needs and draws text, as every
// window with a menu bar must, and nothing else.
//
//   --record=<file>  appends a line to the file once the first paint is
//                    done (the benchmark's signal without a screen)
//   --quit           quits after the first paint
#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace {

QString recordFile;
bool quitAfterPaint = false;

class Text : public QWidget {
 public:
  explicit Text(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("en_US"));
    if (painted_) return;
    painted_ = true;
    // After the whole paint pass, as the program under test signals it.
    QTimer::singleShot(0, qApp, [] {
      if (!recordFile.isEmpty()) {
        QFile out(recordFile);
        if (out.open(QIODevice::WriteOnly | QIODevice::Append)) out.write("painted\n");
      }
      if (quitAfterPaint) QApplication::quit();
    });
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) {
    QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(QLatin1String("--record="))) recordFile = arg.mid(9);
    if (arg == QLatin1String("--quit")) quitAfterPaint = true;
  }
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Locale Editor"));
  // The program's two menus, item for item.
  QMenu* locale = window.menuBar()->addMenu(QStringLiteral("&Locale"));
  locale->addAction(QStringLiteral("&New..."))->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
  locale->addAction(QStringLiteral("&Open"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  locale->addAction(QStringLiteral("&Delete"))->setShortcut(QKeySequence(QStringLiteral("Del")));
  locale->addSeparator();
  locale->addAction(QStringLiteral("Make de&fault"))
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
  locale->addAction(QStringLiteral("Generate &Java class"))
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
  locale->addAction(QStringLiteral("Make available to &Linux programs"))
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
  locale->addSeparator();
  locale->addAction(QStringLiteral("E&xit"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(QStringLiteral("&General help"));
  help->addAction(QStringLiteral("Help &index"));
  help->addAction(QStringLiteral("&Using help"));
  help->addSeparator();
  help->addAction(QStringLiteral("&Product information"));
  window.setCentralWidget(new Text(&window));
  window.resize(300, 260);
  window.show();
  return app.exec();
}
