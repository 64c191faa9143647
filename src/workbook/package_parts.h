// The XML parts of the evidence workbook's package, each written into its DeflatedPart:
//   [Content_Types].xml, _rels/.rels             content_types_part, package_rels_part
//   xl/workbook.xml, xl/_rels/workbook.xml.rels  workbook_part, workbook_rels_part
//   xl/styles.xml                                styles_part (a format for each FormatId)
//   xl/sharedStrings.xml, xl/worksheets/sheet1.xml  shared_strings_part, worksheet_part
//   xl/worksheets/_rels/sheet1.xml.rels          worksheet_rels_part (only with images)
//   xl/drawings/drawing1.xml and its rels        drawing_part, drawing_rels_part (only with
//                                                images)
// Every text cell refers to the shared strings by position; the strings appear in the order of
// for_each_cell, one for each cell with a non-empty text.
#pragma once

#include <string>

#include "workbook/deflated_part.h"
#include "workbook/evidence_sheet.h"

namespace vellacor {

inline constexpr const char* kDrawingPath = "xl/drawings/drawing1.xml";
inline constexpr const char* kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The file name of the n-th image (from 1) in the package's xl/media folder.
std::string media_name(const PlacedImage& image, size_t n);

void content_types_part(const EvidenceSheet& sheet, DeflatedPart& out);
void package_rels_part(DeflatedPart& out);
void workbook_part(const EvidenceSheet& sheet, DeflatedPart& out);
void workbook_rels_part(DeflatedPart& out);
void styles_part(const EvidenceSheet& sheet, DeflatedPart& out);
void shared_strings_part(const EvidenceSheet& sheet, DeflatedPart& out);
void worksheet_part(const EvidenceSheet& sheet, DeflatedPart& out);
void worksheet_rels_part(DeflatedPart& out);
void drawing_part(const EvidenceSheet& sheet, DeflatedPart& out);
void drawing_rels_part(const EvidenceSheet& sheet, DeflatedPart& out);

}  // namespace vellacor
