/*
 * Works out which requests a fault-free download makes and reduces recorded request lists, so that
 * tests can compare the two.
 */
#include "support/download_rig.h"

#include <stdexcept>
#include <string>

#include "models/model.h"

// Throws when the simulator does not know MODEL_NAME.
pabx_sim::Model built_model() {
    const auto model = pabx_sim::parse_model(MODEL_NAME);
    if (!model) throw std::runtime_error(std::string("no simulator model for ") + MODEL_NAME);
    return *model;
}

std::vector<pabx_sim::Request> clean_requests(pabx_sim::Model model) {
    std::vector<pabx_sim::Request> all;
    for (const pabx_sim::Region& r : pabx_sim::model_info(model).backup) {
        uint32_t first = r.base;
        // Exactly 129 remaining bytes go out as one request; 130 become 128 and 2.
        while (r.last() - first + 1 > 129) {
            all.push_back(pabx_sim::make_request(first, first + 127));
            first += 128;
        }
        all.push_back(pabx_sim::make_request(first, r.last()));
    }
    return all;
}

// Only neighbours are compared: A A B A becomes A B A.
std::vector<pabx_sim::Request> without_repeats(const std::vector<pabx_sim::Request>& requests) {
    std::vector<pabx_sim::Request> out;
    for (const auto& r : requests)
        if (out.empty() || out.back() != r) out.push_back(r);
    return out;
}

// A request number rises at each change, so in A A B number 1 gives 2. A number never reached
// gives 0.
int sendings_of(const std::vector<pabx_sim::Request>& requests, int number) {
    int request = 0, count = 0;
    for (size_t k = 0; k < requests.size(); ++k) {
        if (k == 0 || requests[k] != requests[k - 1]) ++request;
        if (request == number) ++count;
    }
    return count;
}

pabx_sim::Fault fault(pabx_sim::FaultKind kind, int request, int sendings, int amount) {
    pabx_sim::Fault f;
    f.kind = kind;
    f.request = request;
    f.sendings = sendings;
    f.amount = amount;
    return f;
}
