// The simulated telephone system for download tests, and what it should see.
#pragma once

#include <vector>

#include "faults.h"
#include "models.h"
#include "protocol.h"
#include "simulator.h"

// The model this test program is built for.
pabx_sim::Model built_model();

// The requests of a download without faults, in order.
std::vector<pabx_sim::Request> clean_requests(pabx_sim::Model model);

// `requests` with every sending that repeats the one before it left out.
std::vector<pabx_sim::Request> without_repeats(const std::vector<pabx_sim::Request>& requests);

// How often request `number` (from 1) was sent in a row.
int sendings_of(const std::vector<pabx_sim::Request>& requests, int number);

pabx_sim::Fault fault(pabx_sim::FaultKind kind, int request, int sendings = 1, int amount = 0);
