#pragma once
// The one way windows read a UI text line: line `line` of the current language as a QString,
// and the one way they follow a change of language.

#include <QString>
#include <functional>

class QWidget;

namespace qy {

QString Tr(int line);

// Runs `retranslate` now and again every time the language changes, for as long as `widget`
// lives: it watches the LanguageChange event that ApplyLanguage sends to every window and its
// children. Every window and tool window sets its captions, hints and list items in such a
// function, so no text is set once and forgotten. Texts read when they are shown (messages,
// dialog titles) simply call Tr() at that moment.
void BindCaptions(QWidget* widget, std::function<void()> retranslate);

}  // namespace qy
