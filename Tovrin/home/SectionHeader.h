#pragma once

#include <QString>

class QWidget;

// The heading block the Pantry, Shop, My things and Memories pages open with:
// the eyebrow in capitals (bold 10, tracked 1.7, ink), the title (rounded 33,
// bold) and the subtitle (14, secondary, 3 of line spacing), 9 apart. All
// three are shown verbatim.
QWidget* sectionHeader(const QString& eyebrow, const QString& title, const QString& subtitle,
                       QWidget* parent = nullptr);
