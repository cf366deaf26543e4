// libmsi's reading of the Icon table, in the process that calls it. libmsi
// stops its process on some broken databases (a null stream dereferenced,
// found by fuzz/installer_fuzzer.cpp), so ReadIconTable runs it in a child
// process of its own (icon_table_child_process.cpp).
#pragma once

#include "installers/icon_table.h"

namespace tesvarov::installers {

platform::Result<IconTable> ReadIconTableWithLibmsi(const StagedDatabase& staged);

// Drops the messages libmsi and libgsf log through GLib in this process, for
// the child alone: on a broken database they print warnings and failed
// assertions that only repeat what its failure says.
void DropLibmsiMessages();

}  // namespace tesvarov::installers
