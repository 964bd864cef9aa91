// The reference for the start-up benchmark: the least a Qt 6 program does
// to put one window on the screen, closed after its first paint. With
// --text it also draws a line of text, as any real window does, which brings
// in the font database.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace {

bool drawText = false;

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (drawText) painter.drawText(rect(), Qt::AlignCenter, windowTitle());
    if (!painted_) {
      painted_ = true;
      QTimer::singleShot(0, qApp, &QApplication::quit);
    }
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  drawText = argc > 1 && QString(argv[1]) == "--text";
  Window window;
  window.setWindowTitle("Locale Editor");
  window.resize(300, 260);
  window.show();
  return app.exec();
}
