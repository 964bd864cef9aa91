// The application style: the toolkit's own, except that the icons of the
// extension buttons of menu bars and tool bars are made when first shown.
// Asking for them at once loads every image format plugin, at each start,
// for a button that only appears when the bar runs out of room.
#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include "host/window/window_impl.h"

namespace {

// An icon of the base style, asked for on first use with the arguments of
// the original request.
class DeferredIcon : public QIconEngine {
 public:
  DeferredIcon(QStyle* style, QStyle::StandardPixmap which, const QStyleOption& option,
               const QWidget* widget)
      : style_(style), which_(which), option_(option), widget_(const_cast<QWidget*>(widget)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QString iconName() override { return icon().name(); }
  bool isNull() override { return icon().isNull(); }
  QString key() const override { return QStringLiteral("deferred"); }
  QIconEngine* clone() const override { return new DeferredIcon(*this); }

 private:
  DeferredIcon(const DeferredIcon&) = default;

  const QIcon& icon() {
    if (!made_) {
      made_ = true;
      if (style_) icon_ = style_->standardIcon(which_, &option_, widget_);
    }
    return icon_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  QStyleOption option_;
  QPointer<QWidget> widget_;
  bool made_ = false;
  QIcon icon_;
};

class HostStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
      return QProxyStyle::standardIcon(which, option, widget);
    // The direction the icon is drawn for is the one of the request.
    QStyleOption copy;
    if (option) copy = *option;
    else copy.direction = QGuiApplication::layoutDirection();
    return QIcon(new DeferredIcon(baseStyle(), which, copy, widget));
  }
};

}  // namespace

namespace hostwin {

void installStyle() { QApplication::setStyle(new HostStyle); }

}  // namespace hostwin
