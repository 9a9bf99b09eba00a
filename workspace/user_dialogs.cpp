/*
 * Implements the user dialogs with the desktop dialogs Qt provides: file choices through
 * QFileDialog, questions and messages through QMessageBox, and colours and fonts through
 * QColorDialog and QFontDialog. Each method runs one modal dialog to its end and turns the answer
 * into a plain value, with an empty string, a false flag or an empty optional standing for a
 * cancel, so callers never hold a dialog object.
 */
#include "workspace/user_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

namespace qy {

// Returns the chosen path, or the empty string QFileDialog gives back on cancel.
QString UserDialogs::OpenPicture(QWidget* parent, const QString& directory) {
  // GIF pictures are read too, although the filter offers the usual kinds.
  return QFileDialog::getOpenFileName(parent, QString(), directory,
                                      "Image files (*.bmp *.jpg *.jpeg *.png *.webp *.tif *.tiff "
                                      "*.BMP *.JPG *.JPEG *.PNG *.WEBP *.TIF *.TIFF);;"
                                      "GIF files (*.gif)");
}

UserDialogs::SaveChoice UserDialogs::SavePicture(QWidget* parent, const QString& directory,
                                                 const QString& proposedName) {
  // The order of these filters fixes the numbers in SaveChoice.filter: the first is 1, the second
  // 2 and the third 3.
  const QStringList filters = {"JPG Image files (*.jpg *.jpeg)", "PNG Image files (*.png)",
                               "BMP Image files (*.bmp)"};
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.first());
  // The extension rules and the overwrite question are the program's own.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // An empty directory leaves the dialog at its own starting folder.
  if (!directory.isEmpty()) dialog.setDirectory(directory);
  dialog.selectFile(proposedName);
  SaveChoice choice;
  // Accepting needs both OK and at least one selected file, and only then is a path set.
  choice.accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (choice.accepted) choice.path = dialog.selectedFiles().first();
  // The filter and the folder are filled in even on cancel. indexOf gives -1 for a filter that is
  // not in the list, so the sum is 0, which the next line raises to 1; the PNG filter gives 1 + 1
  // = 2.
  choice.filter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (choice.filter < 1) choice.filter = 1;
  choice.folder = dialog.directory().absolutePath();
  return choice;
}

QString UserDialogs::SavePdf(QWidget* parent, const QString& proposedPath) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({"PDF files (*.pdf)"});
  // A typed name with no suffix gets ".pdf" added; unlike SavePicture, the overwrite question is
  // left to the dialog.
  dialog.setDefaultSuffix("pdf");
  dialog.selectFile(proposedPath);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

bool UserDialogs::Confirm(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                          const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
  box.setObjectName("QuestionBox");
  return box.exec() == QMessageBox::Ok;
}

void UserDialogs::Error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, "Quillory", text);
}

void UserDialogs::Inform(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, "Quillory", text);
}

std::optional<QColor> UserDialogs::ChooseColour(QWidget* parent, const QColor& initial) {
  const QColor chosen = QColorDialog::getColor(initial, parent);
  // QColorDialog gives an invalid colour when cancelled, so an invalid result is never returned as
  // a choice.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

std::optional<QFont> UserDialogs::ChooseFont(QWidget* parent, const QFont& initial) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
  // ok stays false on cancel, and the font returned with it is then dropped.
  if (!ok) return std::nullopt;
  return chosen;
}

}  // namespace qy
