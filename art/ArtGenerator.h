#pragma once

#include "ClipScript.h"

#include <QString>

#include <vector>

// Draws every resource into the resource folder, then checks the output and writes the
// review sheets. run() returns false (with messages on stderr) when anything fails.
class ArtGenerator {
public:
    ArtGenerator(QString resourceDir, QString reviewDir, int threads);
    bool run();

    // Pixels per puppet unit that give the kitten the resting puppy's visible height.
    static double kittenScale();

private:
    bool writeClip(const ClipScript& clip, QString* error) const;
    bool writeFlows(int action, const std::vector<QImage>& idleSmall,
                    const std::vector<QImage>& actionSmall, QString* error) const;
    bool writeStills(int which, QString* error) const;
    bool savePicture(const QImage& img, const QString& rel, QString* error, int quality = -1) const;

    QString out_;
    QString review_;
    int threads_;
};
