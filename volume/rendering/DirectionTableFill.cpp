/*
 * Runs the table fill as one background task whose future, held in a function-local static, links
 * the starting call to the waiting ones.
 */
#include "DirectionTableFill.h"

#include <vtkSphericalDirectionEncoder.h>

#include <future>
#include <mutex>

namespace TVX {

namespace {

// The table's filling is the encoder's own, for its subclasses.
class DirectionTableAccess : public vtkSphericalDirectionEncoder {
public:
  static void Fill() { InitializeDecodedGradientTable(); }
};

struct DirectionTableFilling {
  std::once_flag Started;
  // Kept here because a discarded std::async future blocks in its destructor until the task ends.
  std::future<void> Done;
};

DirectionTableFilling& direction_table_filling() {
  static DirectionTableFilling filling;
  return filling;
}

} // namespace

void start_filling_direction_table() {
  DirectionTableFilling& filling = direction_table_filling();
  std::call_once(filling.Started,
                 [&] { filling.Done = std::async(std::launch::async, &DirectionTableAccess::Fill); });
}

void wait_for_direction_table() {
  DirectionTableFilling& filling = direction_table_filling();
  // Unlike get(), wait() leaves the future valid, so later callers can wait again.
  if (filling.Done.valid())
    filling.Done.wait();
}

} // namespace TVX
