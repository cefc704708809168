/*
 * Normalizes and measures pet names by grapheme clusters, so a letter with combining marks or an
 * emoji sequence counts as one character.
 */
#include "model/PetName.h"

#include <QTextBoundaryFinder>

QString PetName::normalized(const QString& name) {
    const QString trimmed = name.trimmed();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int characters = 0;
    // Each boundary after the start ends one grapheme. When the 24th is reached, the text up to
    // that position is kept, so a 30-grapheme name keeps its first 24 graphemes.
    while (finder.toNextBoundary() != -1) {
        if (++characters == maximumLength) {
            return trimmed.left(finder.position());
        }
    }
    return trimmed;
}

int PetName::length(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    while (finder.toNextBoundary() != -1) {
        ++characters;
    }
    return characters;
}
