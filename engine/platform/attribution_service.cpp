/*
 * Turns attribution events and ad revenue into JSON objects and appends them to one shared line
 * file. Configure picks where that file lives; lines logged before it are still kept in memory.
 */
#include "engine/platform/attribution_service.hpp"

#include "engine/core/datetime.hpp"

namespace engine {
namespace {

nlohmann::ordered_json ValuesObject(const AttributionValues& values) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) out[key] = value;
    return out;
}

}  // namespace

AttributionService& AttributionService::Instance() {
    static AttributionService instance;
    return instance;
}

void AttributionService::Configure(const PlatformFolders& folders) {
    // An empty data folder must stay an empty path, which means memory only. Joining it with the
    // file name would give a relative path and write into the working directory.
    file_.SetPath(folders.dataFolder.empty() ? std::filesystem::path() : folders.dataFolder / "attribution.jsonl");
}

void AttributionService::LogEvent(std::string_view name, const AttributionValues& values) {
    nlohmann::ordered_json line;
    line["type"] = "event";
    line["name"] = std::string(name);
    line["values"] = ValuesObject(values);
    line["time"] = WallClock::Current().LocalNow().ToIsoString();
    file_.Append(line);
}

void AttributionService::LogAdRevenue(const AttributionValues& values, double revenue, std::string_view currency) {
    nlohmann::ordered_json line;
    line["type"] = "ad_revenue";
    line["values"] = ValuesObject(values);
    line["revenue"] = revenue;
    line["currency"] = std::string(currency);
    line["time"] = WallClock::Current().LocalNow().ToIsoString();
    file_.Append(line);
}

}  // namespace engine
