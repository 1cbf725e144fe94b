#pragma once
// A flight file read into a flight view (the record, the statistics panel, the comment, the
// raw-data table, the derived series and the document), and the view's flight written to the
// document's file: what File > Open, Save and Save As do once their dialogs and the discard
// confirmation have let them go on.

#include <QString>

class FlightView;
class QIODevice;

namespace FlightDocument {

// Reads the open `file` (its path `path`) into the view. A refused file empties the model,
// apogee, ground, sample-count, main-deploy and apogee-delay labels and the comment, leaves no
// flight loaded and no document file, and says "File corrupt or not supported format". A
// comment too long to keep whole is kept up to its limit, and the user is told. True when the
// flight was loaded.
bool read(QIODevice& file, const QString& path, FlightView& view);

// The reader refuses a file without a model line, so a flight of an unknown model is not
// written: false after saying so.
bool savable(int deviceId);

// Writes the flight to the document's TheOutFile; once every byte is on disk it becomes the
// document's name, saved. A failed write says why and changes nothing. True when written.
bool write(FlightView& view, bool fahrenheit, float softRev);

}  // namespace FlightDocument
