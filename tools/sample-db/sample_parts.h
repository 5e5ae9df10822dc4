// The parts of the sample database, each filling its tables of the cleared
// BACKUP regions. They run in this order and share one stream of choices.
#pragma once

#include "sample_random.h"

void fill_ports(sample_random& r);     // port records, numbering plan, groups, door phones
void fill_keys(sample_random& r);      // system and station key tables
void fill_system(sample_random& r);    // timers, cadences, options, passcodes, messages, codes
void fill_dialling(sample_random& r);  // toll tables, speed dials, authorization codes
void fill_serial(sample_random& r);    // serial ports, SMDR options, company name

// The company name of the sample office (MMC81).
inline constexpr char COMPANY_NAME[] = "HARBOR OFFICE CO";
