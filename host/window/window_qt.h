// The window system as the platform's other toolkit service, help, takes
// it: handles for the windows help makes, the toolkit's application, text
// from the queue's code page, the window system's own texts, accessibility
// roles and the records tests ask for. The rest of the window system's
// inside (window_impl.h) is its own.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "host/window/window.h"

class QWidget;

namespace hostwin {

enum class Kind { Desktop, Frame, Client, Window, Dialog, Control, Menu };

// Handles.
HWIN lookup(HWIN window);  // nullptr unless a live window
HWIN newWindow(Kind kind, QWidget* widget, HWIN parent, HWIN owner, uint32_t id);
HWIN desktop();
// The widget of a live window; nullptr for none.
QWidget* widgetOf(HWIN window);
// Gives a window the class name by which the window system knows it (the
// help window's "#help").
void setClassName(HWIN window, const char* className);
// Makes the toolkit's application if there is none yet.
void ensureApp();

// The role a screen reader is told for a widget the toolkit would call a
// plain client area (QAccessible::Dialog, Pane, Window), for a read-only
// text body (Document) and for a pop-up menu (PopupMenu). Set it right after
// making the widget: the toolkit keeps the first answer it gives.
void setAccessibleRole(QWidget* widget, int role);

// The window system's own texts (box titles and buttons, help window tools,
// key names) in the words of the language module in force, or as given.
QString hostText(const char* english);

// Text in the queue's code page to the widgets' Unicode.
QString fromQueue(const char* text);

// Settings file lines for tests.
void appendRecord(const std::string& settingKey, const std::string& line);

}  // namespace hostwin
