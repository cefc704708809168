#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

// The animation studio's pictures: stills, frame sheets, the walking parts and the
// portrait's layers, each drawn whole by one function. (The walk's flow atlases are
// computed from the walk sheet once it is written: ArtGenerator.)
class StudioArt {
public:
    struct Picture {
        QString file; // in the resource folder's root
        std::function<QImage()> draw;
    };
    static const std::vector<Picture>& all();
};
