#pragma once
// How the windows look and read: the window style (Charcoal or Slate, radio items of
// Help > Change window style, the Insert key in the main and parameters windows) and the
// language (Help > Change language, or the one the settings name at start). It binds its
// commands in the action table and keeps the window style and the language in the settings.

#include <QObject>

#include "workspace/theme.h"

class QWidget;

namespace qy {

class ActionTable;
class ParametersWindow;
class RenderController;
class ViewController;
struct Language;
struct SettingsValues;

class Appearance : public QObject {
  Q_OBJECT

 public:
  // The main window (whose keys it watches), the table its commands are bound in, the views and
  // the parameters window that draw in the style's colours, the render (no switch while it
  // runs) and the settings that keep the language.
  struct Parts {
    QWidget* window;
    ActionTable* actions;
    ViewController* views;
    ParametersWindow* parameters;
    RenderController* render;
    SettingsValues* settings;
  };
  Appearance(const Parts& parts, QObject* parent);
  ~Appearance() override;

  void SetSkin(Skin skin);
  Skin CurrentSkin() const { return skin_; }
  // The other window style (the Insert key).
  void ToggleSkin();

  // The window style the settings name; the settings as the windows look now.
  void ApplySettings(const SettingsValues& values);
  void StoreSettings(SettingsValues& values) const;
  // The settings' language, or on the very first start ("void") the locale's, applied.
  void ApplyStoredLanguage();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A language menu item: the language applies to every open window at once and is stored in
  // the settings.
  void ChooseLanguage(const Language& language);

  Parts p_;
  Skin skin_ = Skin::Charcoal;
};

}  // namespace qy
