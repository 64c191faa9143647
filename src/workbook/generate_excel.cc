#include "workbook/generate_excel.h"

namespace vellacor {

// Placeholder until the workbook writer lands.
Status generate_excel(const ExportRequest&) { return fail("generate_excel is not built yet"); }

}  // namespace vellacor
