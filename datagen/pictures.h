#pragma once
// Every picture the program carries, one function each. Each returns the finished picture;
// main.cpp writes them under their file names.

#include <QImage>

#include <string>

namespace datagen {

// Pencil and pen.
QImage PencilToneStrip();
QImage PencilShadingTiles();
QImage PenHatchingTiles();
QImage PencilStamp();

// Reliefs and papers.
QImage TextureSet();
QImage WatercolourPaper();
QImage ImpastoPaper();
QImage OldPaper();

// Brushes.
QImage BrushSheet();
QImage DefaultCustomBrush();
QImage BrushShape();

// Frames, by the frame tool's picture number (1..8, 10..14).
QImage Frame(int number);

// Scenes.
QImage SampleSource();
QImage SampleDrawing();

// User interface.
QImage ToolbarPicture(int button, bool greyed);
QImage ToolbarHighlight();
QImage DrawIcon();
QImage DropDownArrow(bool dark);
QImage PaymentButton(bool euro);
// The program icon (icon.cpp): 256 x 256 as the program carries it, at any square size for the
// desktop's icon theme, and as a scalable SVG document of the same drawing.
QImage ProgramIcon();
QImage ProgramIconAt(int size);
std::string ProgramIconSvg();
QImage Logo();
QImage Splash();
QImage PanelBackground(int w, int h, bool dark);

}  // namespace datagen
