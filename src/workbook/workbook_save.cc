/*
 * Assembles the workbook package part by part and commits the file once the archive is finished.
 * Each XML part is generated into its own DeflatedPart and finished before it goes to the
 * ZipWriter, so no two XML parts are held in memory at once. A single Status runs through the
 * sequence: after a failure the remaining steps are skipped and that first error is returned.
 */
#include "workbook/workbook_save.h"

#include "os/atomic_file.h"
#include "workbook/package_parts.h"

namespace vellacor {
namespace {

// finish() has to come before add_deflated, which reads the part's CRC and both sizes for the
// local header.
template <class Write>
Status add_part(ZipWriter& zip, std::string_view name, Write&& write) {
  DeflatedPart part;
  write(part);
  Status status = part.finish();
  if (!status.ok()) return status;
  return zip.add_deflated(name, part);
}

}  // namespace

Status write_workbook_package(const EvidenceSheet& sheet, ZipWriter& zip) {
  bool drawn = !sheet.images.empty();
  Status status = add_part(zip, "[Content_Types].xml",
                           [&](DeflatedPart& out) { content_types_part(sheet, out); });
  if (status.ok()) status = add_part(zip, "_rels/.rels", package_rels_part);
  if (status.ok()) {
    status =
        add_part(zip, "xl/workbook.xml", [&](DeflatedPart& out) { workbook_part(sheet, out); });
  }
  if (status.ok()) status = add_part(zip, "xl/_rels/workbook.xml.rels", workbook_rels_part);
  if (status.ok()) {
    status = add_part(zip, "xl/styles.xml", [&](DeflatedPart& out) { styles_part(sheet, out); });
  }
  if (status.ok()) {
    status = add_part(zip, "xl/sharedStrings.xml",
                      [&](DeflatedPart& out) { shared_strings_part(sheet, out); });
  }
  if (status.ok()) {
    status = add_part(zip, "xl/worksheets/sheet1.xml",
                      [&](DeflatedPart& out) { worksheet_part(sheet, out); });
  }
  // worksheet_part writes its drawing element under the same condition, so the relationship and
  // drawing parts must appear exactly when that element does.
  if (status.ok() && drawn) {
    status = add_part(zip, "xl/worksheets/_rels/sheet1.xml.rels", worksheet_rels_part);
  }
  if (status.ok() && drawn) {
    status = add_part(zip, kDrawingPath, [&](DeflatedPart& out) { drawing_part(sheet, out); });
  }
  if (status.ok() && drawn) {
    status = add_part(zip, "xl/drawings/_rels/drawing1.xml.rels",
                      [&](DeflatedPart& out) { drawing_rels_part(sheet, out); });
  }
  // media_name counts images from 1, so images[0] is named with n = 1.
  for (size_t n = 1; status.ok() && n <= sheet.images.size(); ++n) {
    const PlacedImage& image = sheet.images[n - 1];
    status = zip.add_stored("xl/media/" + media_name(image, n), image.bytes);
  }
  if (status.ok()) status = zip.finish();
  return status;
}

Status save_workbook(const EvidenceSheet& sheet, const std::string& save_path) {
  Result<os::AtomicFile> created = os::AtomicFile::create(save_path);
  if (!created.ok()) return created;
  os::AtomicFile& file = created.value();
  // The sink borrows `file`, which lives inside `created`; both must outlive `zip`.
  ZipWriter zip([&](const void* data, size_t size) { return file.write(data, size); });
  Status status = write_workbook_package(sheet, zip);
  if (!status.ok()) return status;  // the file's destructor removes the temporary file
  // The package ended with zip.finish(), which empties the writer's buffer, so the file has
  // received all bytes before the commit.
  return file.commit();
}

}  // namespace vellacor
