#pragma once

#include "platform/media/GifWriter.h"
#include "tools/ExportWorker.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Carries an export's frames, drawn in order on the calling thread, through
// the steps that write them. `prepare` (composing, reducing a GIF frame) and
// then `afterPrepare` (a PNG file, a still) run on a few workers, several
// frames at once; each ordered step (an encoder) runs on a thread of its own
// and gets the prepared frames one after another in frame order. So the
// files are the same as one thread would write, the cores the process may
// use are kept busy, and only a handful of frames are held at any time.
class ExportPipeline {
public:
    struct Frame {
        int index = 0;
        QImage picture;  // as drawn
        QImage composed; // what `prepare` made of it, if anything
        media::GifWriter::QuantizedFrame gif;
    };
    using Prepare = std::function<std::optional<QString>(Frame&)>;
    using Step = std::function<std::optional<QString>(const Frame&)>;

    ExportPipeline(Prepare prepare, Step afterPrepare, std::vector<Step> orderedSteps);
    // Waits for the frames already handed on.
    ~ExportPipeline();
    ExportPipeline(const ExportPipeline&) = delete;
    ExportPipeline& operator=(const ExportPipeline&) = delete;

    // Hands frame `index` on, waiting while the workers are full.
    void add(int index, const QImage& picture);
    // Whether a step has failed so far (then frames added later are dropped).
    bool failed() const;
    // Waits until every frame went through; the first failure, the workers'
    // before the ordered steps' (in the order the steps were given).
    std::optional<QString> finish();

private:
    Prepare m_prepare;
    Step m_afterPrepare;
    std::vector<Step> m_orderedSteps;
    std::vector<std::unique_ptr<ExportWorker>> m_frameWorkers;
    std::vector<std::unique_ptr<ExportWorker>> m_orderedWorkers;
};
