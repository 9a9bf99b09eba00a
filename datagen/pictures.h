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

// Scenes.
QImage SampleSource();

}  // namespace datagen
