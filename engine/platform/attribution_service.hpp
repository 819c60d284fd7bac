#pragma once
// Stand-in for the attribution SDK: named events with text values and ad-revenue records, each
// appended as one JSON line to attribution.jsonl in the data folder. Values are written in key order.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json_lines_file.hpp"
#include "engine/platform/platform_folders.hpp"

namespace engine {

using AttributionValues = std::map<std::string, std::string>;

class AttributionService {
public:
    static AttributionService& Instance();

    AttributionService(const AttributionService&) = delete;
    AttributionService& operator=(const AttributionService&) = delete;

    // Where attribution.jsonl is written; only the data folder is used.
    void Configure(const PlatformFolders& folders);

    void LogEvent(std::string_view name, const AttributionValues& values = {});
    // One paid ad impression: its description, the revenue and the currency of the revenue.
    void LogAdRevenue(const AttributionValues& values, double revenue, std::string_view currency);

    // ---- tests ----
    std::vector<std::string> SentLines() const { return file_.Lines(); }
    // Forgets the folder and every line sent.
    void ResetForTests() { file_.Reset(); }

private:
    AttributionService() = default;

    JsonLinesFile file_{"Attribution"};
};

}  // namespace engine
