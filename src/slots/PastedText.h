#pragma once

// Content pasted into a note from another program's HTML, mended where Qt's HTML import loses or
// leaves unfit what the other program showed.

#include <QString>

class QTextDocument;

namespace lumicord {

/// Mends the tables that begin between positions `from` and `to` of `document`, just pasted from
/// `html`: each cell gets the shading its <td> or <th> gave (bgcolor, or a background in its
/// style), as the cell's background and not its text's; and fixed column widths too narrow for a
/// column's widest word in the note's font are widened together, keeping their proportions, so
/// that no word breaks inside. The mending joins the paste's step of the undo history; no edit of
/// the document may be open (its frames are known only once an edit ends).
void mendPastedTables(QTextDocument &document, int from, int to, const QString &html);

} // namespace lumicord
