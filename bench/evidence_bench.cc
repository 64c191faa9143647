// evidence-bench: times the evidence command bodies in-process, for bench/run-evidence.
//   evidence-bench scan DIR RUNS      the scan, and the scan plus its JSON reply
//   evidence-bench data-url FILE RUNS the data URL as the JSON reply the dispatcher sends
// Prints one "name value" line per figure, times as the fastest of RUNS runs. A read that fails
// stops the benchmark with its error, so that a failure is never timed as a result.
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "evidence/data_url.h"
#include "evidence/scan.h"

namespace {

double fastest(int runs, const std::function<void()>& body) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

void scan(const std::string& dir, int runs) {
  const vellacor::SideTokens tokens = {"_b", "_a", "_aa"};
  size_t pairs = 0, errors = 0, bytes = 0;
  const double walk = fastest(runs, [&] {
    const auto result = vellacor::scan_directory(dir, tokens);
    pairs = result.pairs.size();
    errors = result.errors.size();
  });
  const double with_json = fastest(runs, [&] {
    std::string out;
    vellacor::scan_result_to_json(vellacor::scan_directory(dir, tokens), out);
    bytes = out.size();
  });
  std::printf("scan_pairs %zu\nscan_errors %zu\nscan_json_bytes %zu\n", pairs, errors, bytes);
  std::printf("scan %.6f\nscan_with_json %.6f\n", walk, with_json);
}

void data_url(const std::string& file, int runs) {
  size_t bytes = 0;
  const double read = fastest(runs, [&] {
    const auto reply = vellacor::read_file_base64_json(file);
    if (!reply.ok()) {
      std::fprintf(stderr, "evidence-bench: %s\n", reply.error().c_str());
      std::exit(1);
    }
    bytes = reply.value().size();
  });
  std::printf("data_url_json_bytes %zu\ndata_url_json %.6f\n", bytes, read);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (argc != 4) {
    std::fprintf(stderr, "usage: evidence-bench scan|data-url PATH RUNS\n");
    return 2;
  }
  const std::string what = argv[1];
  const int runs = std::atoi(argv[3]);
  if (what == "scan") scan(argv[2], runs);
  if (what == "data-url") data_url(argv[2], runs);
  return 0;
}
