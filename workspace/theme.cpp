/*
 * Sets the application-wide look for a skin: Qt's Fusion style, a palette built for the skin and
 * one style sheet whose four colours depend on whether the skin is dark. Only Skin::Charcoal
 * counts as dark; any other value takes the light palette and colours. The style sheet picks
 * widgets by object name, such as Panel2 and SpeedButton1, so those names must match the ones the
 * widgets are given.
 */
#include "workspace/theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace qy {

namespace {

QPalette CharcoalPalette() {
  QPalette p;
  const QColor window(0x2d, 0x30, 0x34), base(0x23, 0x25, 0x28), text(0xdc, 0xde, 0xe1);
  const QColor accent(0x33, 0x99, 0xff);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, QColor(0xed, 0xed, 0xed));
  p.setColor(QPalette::ToolTipText, QColor(0x20, 0x20, 0x20));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(0x3a, 0x3e, 0x44));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Highlight, accent);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, accent);
  p.setColor(QPalette::Light, QColor(0x4a, 0x4e, 0x55));
  p.setColor(QPalette::Midlight, QColor(0x40, 0x44, 0x4a));
  p.setColor(QPalette::Mid, QColor(0x26, 0x28, 0x2b));
  p.setColor(QPalette::Dark, QColor(0x1b, 0x1c, 0x1e));
  p.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
  p.setColor(QPalette::PlaceholderText, QColor(0x90, 0x93, 0x98));
  // setColor without a group sets every group, so these Disabled text colours must come after
  // those calls or they would be overwritten.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, QColor(0x7a, 0x7d, 0x82));
  }
  return p;
}

// Roles not set here, among them Light, Mid, Dark, Shadow and Link, keep the values of a
// default-constructed QPalette.
QPalette SlatePalette() {
  QPalette p;
  const QColor window(0xec, 0xee, 0xf1), text(0x1e, 0x22, 0x28), accent(0x66, 0xbb, 0xff);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(0xf5, 0xf6, 0xf8));
  p.setColor(QPalette::ToolTipBase, QColor(0xed, 0xed, 0xed));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(0xf7, 0xf8, 0xfa));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, accent);
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::PlaceholderText, QColor(0x80, 0x86, 0x8e));
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, QColor(0x9a, 0x9e, 0xa5));
  }
  return p;
}

}  // namespace

void ApplySkin(QApplication& app, Skin skin) {
  app.setStyle(QStyleFactory::create("Fusion"));
  const bool dark = skin == Skin::Charcoal;
  app.setPalette(dark ? CharcoalPalette() : SlatePalette());
  // In the sheet, %1 is this frame colour (also SpeedButton1's pressed background); %2 is the
  // accent for hovered borders, pressed tool buttons, the bar's chunk and SpeedButton1; %3 is the
  // tool buttons' hover background; %4 is SpeedButton1's hover.
  const char* frame = dark ? "#1b1c1e" : "#b9bfc7";
  app.setStyleSheet(QString(R"(
    QFrame#Panel2 { border: 1px solid %1; border-radius: 3px; }
    QFrame#ToolbarPanel { border: 1px solid %1; border-radius: 4px; }
    QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 3px; }
    QToolButton:hover { border-color: %2; background: %3; }
    QToolButton:pressed { background: %2; }
    QProgressBar { border: 1px solid %1; border-radius: 3px; text-align: center; }
    QProgressBar::chunk { background: %2; border-radius: 2px; }
    QPushButton#SpeedButton1 { background: %2; color: white; border: 1px solid %1;
                               border-radius: 5px; padding: 6px 14px; }
    QPushButton#SpeedButton1:hover { background: %4; }
    QPushButton#SpeedButton1:pressed { background: %1; }
  )")
                        .arg(frame, dark ? "#2f8cf0" : "#3d9be9", dark ? "#3a3e44" : "#ffffff",
                             dark ? "#4aa3ff" : "#5aacf0"));
}

}  // namespace qy
