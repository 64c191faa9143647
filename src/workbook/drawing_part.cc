/*
 * Writes the drawing XML that floats the images over the cells, one anchor per placed image in the
 * order of sheet.images. anchor_image turns an image's cell and drawn size into two corner cells
 * and a rectangle, and both are written: the corners tie the picture to the grid, the rectangle
 * gives its position and size.
 */
#include "workbook/image_placement.h"
#include "workbook/package_parts.h"

namespace vellacor {
namespace {

// DeflatedPart prints text and unsigned 64-bit numbers, hence the casts; an offset must not be
// negative, or it would wrap to a huge number.
void cell_offset(const char* element, const CellOffset& at, DeflatedPart& out) {
  out << "<xdr:" << element << "><xdr:col>" << uint64_t{at.column} << "</xdr:col><xdr:colOff>"
      << static_cast<uint64_t>(at.column_offset) << "</xdr:colOff><xdr:row>" << at.row
      << "</xdr:row><xdr:rowOff>" << static_cast<uint64_t>(at.row_offset)
      << "</xdr:rowOff></xdr:" << element << ">";
}

}  // namespace

void drawing_part(const EvidenceSheet& sheet, DeflatedPart& out) {
  // Counts the pairs, not the images: a pair may hold none or several.
  uint64_t item_count = sheet.request->pairs.size();
  out << kXmlDeclaration
      << "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
         "spreadsheetDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
  uint64_t n = 0;
  for (const PlacedImage& image : sheet.images) {
    ++n;
    ImageAnchor anchor =
        anchor_image(image.column, image.row, drawn_size(image.header), item_count);
    // Moves with its cells, keeps its size: the "oneCell" edit mode.
    out << "<xdr:twoCellAnchor editAs=\"oneCell\">";
    cell_offset("from", anchor.from, out);
    cell_offset("to", anchor.to, out);
    // The first image gets id 2, the name "Picture 1" and rId1, so the drawing's relationships
    // must number the images from 1 in this same order.
    out << "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" << n + 1 << "\" name=\"Picture " << n
        << "\"/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
           "<xdr:blipFill><a:blip xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
           "2006/relationships\" r:embed=\"rId"
        << n
        << "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\""
        << static_cast<uint64_t>(anchor.x) << "\" y=\"" << static_cast<uint64_t>(anchor.y)
        << "\"/><a:ext cx=\"" << static_cast<uint64_t>(anchor.cx) << "\" cy=\""
        << static_cast<uint64_t>(anchor.cy)
        << "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>"
           "<xdr:clientData/></xdr:twoCellAnchor>";
  }
  out << "</xdr:wsDr>";
}

}  // namespace vellacor
