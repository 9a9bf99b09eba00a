/*
 * Binds the two window-style commands and the language items of the action table. It also turns
 * the main window's Insert key into a style switch through an application-wide event filter, which
 * lives exactly as long as this object. SetSkin is the one path for a style change, whether from
 * the menu, Insert, the parameters window or the settings. It records the style, restyles the
 * application, ticks the matching radio item and passes the style to the views and the parameters
 * window. The settings keep the style as 1 or 2 and the language by its name.
 */
#include "workspace/appearance.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>

#include "i18n/apply_language.h"
#include "workspace/actions.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"
#include "workspace/settings_file.h"
#include "workspace/view_controller.h"

namespace qy {

Appearance::Appearance(const Parts& parts, QObject* parent) : QObject(parent), p_(parts) {
  ActionTable& actions = *p_.actions;
  // The window styles are radio items: the menu ticks the style shown however it was chosen.
  auto* group = new QActionGroup(this);
  for (Command c : {Command::CharcoalStyle, Command::SlateStyle}) {
    QAction* a = actions.Action(c);
    a->setCheckable(true);
    group->addAction(a);
  }
  actions.Action(Command::CharcoalStyle)->setChecked(true);
  actions.Bind(Command::CharcoalStyle, [this] { SetSkin(Skin::Charcoal); });
  actions.Bind(Command::SlateStyle, [this] { SetSkin(Skin::Slate); });
  actions.BindLanguage([this](const Language& language) { ChooseLanguage(language); });
  if (p_.parameters)
    connect(p_.parameters, &ParametersWindow::skinToggleRequested, this, &Appearance::ToggleSkin);
  // A filter on qApp sees key presses meant for any widget, so Insert works whichever child of the
  // main window has focus.
  qApp->installEventFilter(this);
}

Appearance::~Appearance() {
  qApp->removeEventFilter(this);
}

void Appearance::SetSkin(Skin skin) {
  skin_ = skin;
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) ApplySkin(*app, skin);
  // Ticking here keeps the radio item in step when the style comes from Insert, the parameters
  // window or the settings rather than from the menu.
  p_.actions->Action(skin == Skin::Charcoal ? Command::CharcoalStyle : Command::SlateStyle)
      ->setChecked(true);
  p_.views->SetSlate(skin == Skin::Slate);
  if (p_.parameters) p_.parameters->SetSkin(skin);
}

void Appearance::ToggleSkin() {
  SetSkin(skin_ == Skin::Charcoal ? Skin::Slate : Skin::Charcoal);
}

void Appearance::ApplySettings(const SettingsValues& values) {
  // Only 2 means Slate; 1, 0 or any other stored value gives Charcoal.
  SetSkin(values.skin == 2 ? Skin::Slate : Skin::Charcoal);
}

void Appearance::StoreSettings(SettingsValues& values) const {
  values.skin = skin_ == Skin::Slate ? 2 : 1;
}

void Appearance::ChooseLanguage(const Language& language) {
  // The name goes into the settings before the language is applied, so the stored language is the
  // one chosen.
  p_.settings->language = std::string(language.name);
  ApplyLanguage(language);
}

void Appearance::ApplyStoredLanguage() {
  // A name that is none of the nineteen applies nothing: the texts stay as they are.
  if (const Language* language = LanguageForSettings(p_.settings->language))
    ApplyLanguage(*language);
}

bool Appearance::eventFilter(QObject* watched, QEvent* event) {
  // Insert in the main window switches the window style, unless a drawing is under way.
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == p_.window && !p_.render->IsBusy()) {
      ToggleSkin();
      // Returning true consumes the key, so the focused widget does not also receive Insert. Keys
      // in other windows, or Insert while busy, pass on unchanged.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qy
