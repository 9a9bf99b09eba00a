#pragma once
// The questions and file choices the main window puts to the user, behind one interface so
// that tests can answer them.

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <optional>

class QWidget;

namespace qy {

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // An existing picture file, or an empty string when cancelled.
  virtual QString OpenPicture(QWidget* parent, const QString& directory);

  struct SaveChoice {
    bool accepted = false;
    QString path;    // as typed or chosen
    int filter = 1;  // 1 JPEG, 2 PNG, 3 BMP
    QString folder;  // the folder the dialog was showing when it closed
  };
  virtual SaveChoice SavePicture(QWidget* parent, const QString& directory,
                                 const QString& proposedName);

  // A PDF file to print into (the overwrite question included), or an empty string when
  // cancelled.
  virtual QString SavePdf(QWidget* parent, const QString& proposedPath);

  // OK / Cancel question; true for OK.
  virtual bool Confirm(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                       const QString& text);
  // An error message.
  virtual void Error(QWidget* parent, const QString& text);
  // A message.
  virtual void Inform(QWidget* parent, const QString& text);
  // The desktop's colour and font dialogs, preset with `initial`; nothing when cancelled.
  virtual std::optional<QColor> ChooseColour(QWidget* parent, const QColor& initial);
  virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial);
};

}  // namespace qy
