// The office the sample database describes: which port holds what, and the
// numbering plan. Keysets come first, then single-line stations (the last of
// them voice-mail ports), then the add-on modules, then free ports; the trunks
// take the last ports.
#pragma once

#include "models/model.h"

struct office_plan {
    int keysets;       // ports 0 .. keysets - 1; port 0 is the operator
    int single_lines;  // kind 9, after the keysets
    int voice_mail;    // the last single-line stations are VM/AA ports
    int modules;       // add-on modules after the stations; module m serves keyset m
    int first_trunk;   // trunks from here to the last port

    constexpr int stations() const { return keysets + single_lines; }
    constexpr int first_voice_mail() const { return stations() - voice_mail; }
    constexpr int first_module() const { return stations(); }
    constexpr int trunks() const { return PORT_COUNT - first_trunk; }

    constexpr bool is_keyset(int p) const { return p < keysets; }
    constexpr bool is_station(int p) const { return p < stations(); }
    constexpr bool is_voice_mail(int p) const { return p >= first_voice_mail() && p < stations(); }
    constexpr bool is_module(int p) const { return p >= first_module() && p < first_module() + modules; }
    constexpr bool is_trunk(int p) const { return p >= first_trunk; }
};

// The office of this build's model.
const office_plan& office();

inline constexpr int OPERATOR = 0;

// Port codes of the groups.
constexpr int trunk_group(int g) { return PORT_COUNT + g; }
constexpr int station_group(int g) { return FIRST_STATION_GROUP_CODE + g; }

// The trunk groups: group 0 (dialled 9) holds the outside lines, group 1 two
// lines to a neighbouring PBX, group 2 the DISA line.
inline constexpr int LOCAL_LINES = 0, PBX_LINES = 1, DISA_LINES = 2;
int trunk_group_of(int trunk_port);

// The station groups in use: a hunt group, the voice mail and a second hunt group.
inline constexpr int SALES_GROUP = 0, VOICE_MAIL_GROUP = 1, SERVICE_GROUP = 2;

// Keysets 1 .. keysets - 1 fall into three teams, each a pickup group; the
// first two teams are also the two hunt groups. -1: not in a team (the operator).
inline constexpr int TEAMS = 3;
int team_size();
int team_of(int keyset);

// The feature codes 96 .. 175 have the numbers 600 .. 679.
inline constexpr int FIRST_FEATURE_CODE = 96, LAST_FEATURE_CODE = 175;
