#pragma once
// The two window styles: "Charcoal Dark Slate" (dark, the default) and "Slate Classico"
// (light), both on Qt's Fusion style with their own palette and a few style-sheet touches.

class QApplication;

namespace qy {

enum class Skin { Charcoal = 1, Slate = 2 };

void ApplySkin(QApplication& app, Skin skin);

}  // namespace qy
