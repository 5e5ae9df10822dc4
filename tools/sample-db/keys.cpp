// The key tables: the system's table of each keyset type and of the add-on
// module, and each keyset's and module's own table.
#include <algorithm>
#include <iterator>
#include <vector>

#include "office_plan.h"
#include "report/ramtbl1.h"
#include "sample_parts.h"
#include "system_codes.h"

namespace {

struct key {
    int code;                // a port, or a feature code from 96
    const char* digits = "";  // of a feature key, up to four
};

// Feature keys in the order a keyset gets them.
const key FEATURES[] = {
    {114},        {138},       {136}, {137}, {122}, {99},  {104, "1"}, {149}, {153, "00"},
    {100},        {140},       {139}, {108}, {118}, {117}, {96, "201"}, {97}, {102},
    {106},        {107, "1"},  {111}, {115}, {120}, {124}, {150},       {151}, {135},
    {141},        {142},       {155}, {159}, {161}, {104, "2"}, {153, "01"},
};
constexpr int FEATURE_COUNT = static_cast<int>(std::size(FEATURES));

// Keys shown for keyset types 0 to 8 and the add-on module.
constexpr int KEYS_OF_TYPE[] = {24, 12, 6, 32, 32, 32, 32, 32, 32};
constexpr int MODULE_KEYS = 32;

void write_keys(kpentry& table, const std::vector<key>& keys) {
    table.KPTBPT = 0;
    for (int j = 0; j < 32; ++j) {
        signed char* entry = table.CKDLTB[j];
        if (j >= static_cast<int>(keys.size())) {  // past the keys of this keyset
            entry[0] = entry[1] = entry[2] = static_cast<signed char>(0xFF);
            continue;
        }
        entry[0] = static_cast<signed char>(keys[j].code);
        put_bcd_digits(entry + 1, 2, keys[j].digits);
    }
}

// `count` features from the `first` on.
void add_features(std::vector<key>& keys, std::size_t count, int first) {
    for (int i = 0; keys.size() < count; ++i) keys.push_back(FEATURES[(first + i) % FEATURE_COUNT]);
}

// A keyset's keys: a third on the trunks, a quarter features, the rest the
// other stations (of `owner`; -1 for a system table), then more features.
std::vector<key> keyset_keys(int count, int owner, int first_feature) {
    const office_plan& o = office();
    std::vector<key> keys;
    const int trunks = std::min(count / 3, o.trunks());
    for (int i = 0; i < trunks; ++i) keys.push_back({o.first_trunk + i});
    const std::size_t stations_up_to = count - std::max(1, count / 4);
    for (int s = 0; s < o.stations() && keys.size() < stations_up_to; ++s) {
        if (s != owner) keys.push_back({s});
    }
    add_features(keys, count, first_feature);
    return keys;
}

// A module's keys: every station, every trunk, then features.
std::vector<key> module_keys(int first_feature) {
    const office_plan& o = office();
    std::vector<key> keys;
    for (int s = 0; s < o.stations(); ++s) keys.push_back({s});
    for (int p = o.first_trunk; p < PORT_COUNT && keys.size() < MODULE_KEYS; ++p) keys.push_back({p});
    add_features(keys, MODULE_KEYS, first_feature);
    return keys;
}

}  // namespace

void fill_keys(sample_random& r) {
    static_assert(FEATURE_COUNT >= 32, "enough features to fill a keyset");
    kpentry* const system_tables[] = {&KALFTB, &KBRVTB, &KDXTB,  &KECHTB, &KFOXTB,
                                      &KGULTB, &KHAWTB, &KIBXTB, &KJAYTB};
    for (int type = 0; type < 9; ++type) write_keys(*system_tables[type], keyset_keys(KEYS_OF_TYPE[type], -1, 0));
    write_keys(KAOMTB, module_keys(0));

    const office_plan& o = office();
    for (int t = 0; t < KEYSET_TABLE_COUNT; ++t) write_keys(KPCVTB[t], keyset_keys(KEYS_OF_TYPE[0], -1, 0));
    for (int p = 0; p < o.keysets; ++p) {
        const int type = BPORTB[p].KINDPT;
        write_keys(KPCVTB[BPORTB[p].BSLCBK.KPTBNO], keyset_keys(KEYS_OF_TYPE[type], p, r.below(FEATURE_COUNT)));
    }
    for (int m = 0; m < o.modules; ++m) {
        write_keys(KPCVTB[BPORTB[o.first_module() + m].BSLCBK.KPTBNO], module_keys(r.below(FEATURE_COUNT)));
    }
}
