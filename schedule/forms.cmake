# The schedule as a value and its forms for each scheduler as text: portable, built into the
# library and, alone, into the fuzz target of their readers.
set(vq_schedule_forms crontab_table.cpp schedule.cpp systemd_units.cpp task_definition.cpp
                      unit_lines.cpp)
