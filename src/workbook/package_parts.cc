/*
 * Writes the parts that tie the workbook package together: the content types, the relationship
 * lists and the workbook part that names the sheet. Each public function that takes a DeflatedPart
 * streams one complete XML document into it, from declaration to closing tag. The parts find each
 * other only through relationship ids and paths, so an id or file name changed in one place must
 * be changed wherever it is used. Image names come from media_name for that reason.
 */
#include <set>

#include "workbook/package_parts.h"
#include "workbook/xml_text.h"

namespace vellacor {
namespace {

// Leaves the element open; each caller adds its relationships and then the closing tag.
constexpr const char* kRelationshipsOpen =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
constexpr const char* kRelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// `type` is only the last piece of the type URI. The arguments are written without escaping, so
// they must hold no XML special characters. A target is relative to the folder of the part that
// owns the list.
void relationship(DeflatedPart& out, const char* id, const char* type, std::string_view target) {
  out << "<Relationship Id=\"" << id << "\" Type=\"" << kRelationshipTypes << type << "\" Target=\""
      << target << "\"/>";
}

// `part` is an absolute package path with a leading slash, unlike the relationship targets.
void override_type(DeflatedPart& out, const char* part, const char* type) {
  out << "<Override PartName=\"" << part << "\" ContentType=\"application/vnd.openxmlformats-"
      << type << "\"/>";
}

}  // namespace

// The number alone keeps names distinct, even between images of different types.
std::string media_name(const PlacedImage& image, size_t n) {
  return "image" + std::to_string(n) + "." + image_extension(image.header.type);
}

void content_types_part(const EvidenceSheet& sheet, DeflatedPart& out) {
  out << kXmlDeclaration
      << "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
  // A package may declare an extension only once, so the set reduces, say, three PNG images and a
  // GIF to two entries.
  std::set<ImageType> types;
  for (const PlacedImage& image : sheet.images) types.insert(image.header.type);
  for (ImageType type : types) {
    out << "<Default Extension=\"" << image_extension(type) << "\" ContentType=\""
        << image_content_type(type) << "\"/>";
  }
  override_type(out, "/xl/workbook.xml", "officedocument.spreadsheetml.sheet.main+xml");
  override_type(out, "/xl/worksheets/sheet1.xml", "officedocument.spreadsheetml.worksheet+xml");
  override_type(out, "/xl/styles.xml", "officedocument.spreadsheetml.styles+xml");
  override_type(out, "/xl/sharedStrings.xml", "officedocument.spreadsheetml.sharedStrings+xml");
  if (!sheet.images.empty()) {
    override_type(out, "/xl/drawings/drawing1.xml", "officedocument.drawing+xml");
  }
  out << "</Types>";
}

void package_rels_part(DeflatedPart& out) {
  out << kXmlDeclaration << kRelationshipsOpen;
  relationship(out, "rId1", "officeDocument", "xl/workbook.xml");
  out << "</Relationships>";
}

// The sheet name is variable text placed inside an attribute, so it is escaped first. The sheet's
// rId1 is resolved by the first entry of workbook_rels_part.
void workbook_part(const EvidenceSheet& sheet, DeflatedPart& out) {
  std::string name;
  append_xml_text(name, sheet.name, XmlContext::attribute);
  out << kXmlDeclaration
      << "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<bookViews><workbookView/></bookViews><sheets><sheet name=\""
      << name << "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

void workbook_rels_part(DeflatedPart& out) {
  out << kXmlDeclaration << kRelationshipsOpen;
  relationship(out, "rId1", "worksheet", "worksheets/sheet1.xml");
  relationship(out, "rId2", "styles", "styles.xml");
  relationship(out, "rId3", "sharedStrings", "sharedStrings.xml");
  out << "</Relationships>";
}

void worksheet_rels_part(DeflatedPart& out) {
  out << kXmlDeclaration << kRelationshipsOpen;
  relationship(out, "rId1", "drawing", "../drawings/drawing1.xml");
  out << "</Relationships>";
}

// Image n, counted from 1, gets both the id rIdn and the number n in its file name: images[1]
// becomes rId2 and points to image2. Reordering the images therefore changes both together.
void drawing_rels_part(const EvidenceSheet& sheet, DeflatedPart& out) {
  out << kXmlDeclaration << kRelationshipsOpen;
  for (size_t n = 1; n <= sheet.images.size(); ++n) {
    std::string id = "rId" + std::to_string(n);
    std::string target = "../media/" + media_name(sheet.images[n - 1], n);
    relationship(out, id.c_str(), "image", target);
  }
  out << "</Relationships>";
}

}  // namespace vellacor
