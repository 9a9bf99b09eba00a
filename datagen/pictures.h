#pragma once
// Every picture the program carries, one function each. Each returns the finished picture;
// main.cpp writes them under their file names.

#include <QImage>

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

}  // namespace datagen
