/*
 * Walks through a flow once and rebuilds it, copying visible runs and reading hidden ones as
 * markers. Two positions are shared by the steps: `next_` is the first run not yet used, and
 * `hidden_` is the hidden text still to be read. Taking a button may move both, since its picture
 * and stop can lie in the runs that follow. The result is moved out at the end, so a folder serves
 * for one pass.
 */
#include "documents/marker_folding.h"

#include "documents/button_pictures.h"

namespace tavrik {

namespace {

class Folder {
public:
    explicit Folder(const Flow& flow) : flow_(flow) {}

    Flow fold()
    {
        while (next_ < flow_.size()) {
            const Run& run = flow_[next_++];
            if (run.type == Run::Type::Hidden)
                foldHidden(run.text.toStdString());
            else
                folded_.push_back(run);
        }
        return std::move(folded_);
    }

private:
    /// A button may take in the next two runs, and `hidden_` then goes on with what follows its stop.
    void foldHidden(std::string text)
    {
        hidden_ = std::move(text);
        std::string other;
        while (!hidden_.empty()) {
            // The search starts at 1 because a mark at 0 is the one being tried: when it is
            // refused, the text up to the next mark, or all of it, counts as other text. The
            // position still fits then, as a failed `takeButton` changes neither `hidden_` nor
            // `next_`.
            const std::size_t mark = hidden_.find(ButtonMarker::markText, 1);
            if (auto button = takeButton()) {
                // Other text goes out first to keep the order; refused stretches in a row were
                // joined into one object.
                addHiddenText(std::exchange(other, {}));
                add(std::move(*button));
            } else {
                other += hidden_.substr(0, mark);
                hidden_.erase(0, mark);
            }
        }
        addHiddenText(std::move(other));
    }

    std::optional<Embedded> takeButton()
    {
        const std::size_t last = hidden_.find(ButtonMarker::lastText);
        if (last == std::string::npos)
            return std::nullopt;
        const std::size_t headLength = last + ButtonMarker::lastText.size();
        auto marker = ButtonMarker::parse(std::string_view(hidden_).substr(0, headLength));
        if (!marker)
            return std::nullopt;

        const bool endsRun = headLength == hidden_.size();
        const Run* picture = endsRun && isPicture(next_) ? &flow_[next_] : nullptr;
        if (hidden_.compare(headLength, ButtonMarker::stopText.size(), ButtonMarker::stopText) == 0) {
            hidden_.erase(0, headLength + ButtonMarker::stopText.size());
        } else if (picture && startsWithStop(next_ + 1)) {
            // What follows the stop in its run is still unread, so it becomes the hidden text
            // while both runs are skipped.
            hidden_ = flow_[next_ + 1].text.toStdString().substr(ButtonMarker::stopText.size());
            next_ += 2;
        } else if (!kindHasStop(marker->kind)) {
            marker->hasStop = false;
            hidden_.erase(0, headLength);
            // Without a stop only a Series claims the picture; for another kind it stays in the
            // flow as content of its own.
            if (picture && marker->kind == ButtonKind::Series)
                ++next_;
            else
                picture = nullptr;
        } else {
            return std::nullopt;
        }
        return buttonRecord(std::move(*marker), picture);
    }

    static Embedded buttonRecord(ButtonMarker marker, const Run* picture)
    {
        Embedded record;
        if (picture && picture->object.isVisible() && picture->object.foreignRtf.empty())
            record = picture->object;
        else if (marker.kind == ButtonKind::Collapsed)
            record.picture = passagePicture(marker.caption);
        // When nothing visible has come of it so far, the kind's button picture stands in, except
        // for a Collapsed marker without a picture run.
        if (!record.isVisible() && (picture || marker.kind != ButtonKind::Collapsed))
            record.picture = buttonPicture(marker.kind, marker.caption);
        record.marker = std::move(marker);
        return record;
    }

    /// A picture that went through plain text has left a blank.
    bool isPicture(std::size_t index) const
    {
        return index < flow_.size() && (flow_[index].type == Run::Type::Object ||
                                        (flow_[index].type == Run::Type::Text && flow_[index].text == u" "));
    }

    bool startsWithStop(std::size_t index) const
    {
        return index < flow_.size() && flow_[index].type == Run::Type::Hidden &&
               flow_[index].text.startsWith(QLatin1StringView(ButtonMarker::stopText.data()));
    }

    void addHiddenText(std::string text)
    {
        if (text.empty())
            return;
        Embedded record;
        record.hiddenText = std::move(text);
        add(std::move(record));
    }

    void add(Embedded record)
    {
        Run& run = folded_.emplace_back();
        run.type = Run::Type::Object;
        run.object = std::move(record);
    }

    const Flow& flow_;
    std::size_t next_ = 0;
    std::string hidden_;
    Flow folded_;
};

} // namespace

Flow foldMarkers(const Flow& flow)
{
    return Folder(flow).fold();
}

} // namespace tavrik
