// The look the program gives its virtual string trees: fonts, colours, header and columns, and
// the painting of the header's background.
#pragma once

#include "ui/VirtualStringTree.h"

// Styles the tree's header, font, colour, grid lines and columns; nothing without a tree.
void ApplyTreeStyle(TVirtualStringTree* tree);

// Paints a header cell's background when it is among the requested elements: a light grey cell
// with a darker edge at its right and bottom and a flat frame inside; the part of the header
// beyond the last column gets the frame only, filled with the canvas's brush colour.
void DrawHeaderBackground(THeaderPaintInfo& paintInfo, THeaderPaintElements elements);
