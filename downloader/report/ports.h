// Port kinds and the member chains of the port tables.
#pragma once

#include "report/ramtbl1.h"

// A port code that names a port.
inline bool is_port(int code) { return code >= 0 && code < PORT_COUNT; }

// A station: a port whose kind, read as a signed byte, lies in 0 to 9.
inline bool is_station(int p) { return BPORTB[p].KINDPT >= 0 && BPORTB[p].KINDPT <= 9; }

inline bool is_trunk(int p) { return BPORTB[p].KINDPT == 0x10; }

// Visits the members of a group: `head`, then next[member] while it names a
// port. At most PORT_COUNT members, so a damaged chain with a cycle ends.
template <typename Visit>
void for_each_member(int head, const signed char (&next)[PORT_COUNT], Visit visit) {
    int member = head;
    for (int count = 0; count < PORT_COUNT && is_port(member); ++count) {
        visit(member);
        member = next[member];
    }
}
