#pragma once

#include <QString>

#include <vector>

// Every file the resource folder must hold, with its frame count and pixel size.
struct Manifest {
    enum class Type { Movie, Picture, Sequence };
    struct Entry {
        QString path; // "%03d" marks a numbered picture sequence
        Type type;
        int frames;
        int width;     // 0: any width
        int minHeight; // 0: any height
        int maxHeight;
        bool square = false;
    };
    static const std::vector<Entry>& entries();
};
