# The game run on damaged and randomly played copies of the demo (tests/demo/sweep_run.sh and
# soak_run.sh). One folder of the demo is written first; every run plays a fresh copy of it.
set(demo_runs_folder ${CMAKE_CURRENT_BINARY_DIR}/demo_runs/pristine)
add_test(NAME demo_runs_folder
         COMMAND bash -c "rm -rf \"$1\" && \"$0\" \"$1\"" $<TARGET_FILE:calvadrine_demo> ${demo_runs_folder})
set_tests_properties(demo_runs_folder PROPERTIES FIXTURES_SETUP demo_runs_folder)

# The bad-input sample: one file of every reader kind, missing or cut in half (each run costs
# the better part of a minute under the sanitizers, so each file gets one damage here), and the
# village's light damaged inside (by calvadrine_damage, built beside the game). The script
# tests/demo/sweep_all.sh sweeps every file of the demo both ways and the damages inside of its
# table.
set(sweep_sample
    resource/msoul.res:missing resource/RiZiri.res:half resource/talk.pt:missing scenes/a004.SB:half
    creature/Walk01.MCB:missing scripts/start.spb:half image/ui.qxo:missing waves/if001.wav:half
    creature/battle/gbs.acb:missing scenes/a004.SB:light)
foreach(entry IN LISTS sweep_sample)
  string(REPLACE ":" ";" entry_parts ${entry})
  list(GET entry_parts 0 file)
  list(GET entry_parts 1 damage)
  add_test(NAME sweep.${file}.${damage}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/demo/sweep_run.sh $<TARGET_FILE:calvadrine> ${demo_runs_folder}
                   ${damage} ${file})
  set_tests_properties(sweep.${file}.${damage} PROPERTIES FIXTURES_REQUIRED demo_runs_folder TIMEOUT 600)
endforeach()

# A damage within what its reader reads, which the game is to play untold: the village's first
# light warm (a red of 1.5), played by the scripted run "new_game" and classed by sweep_run.sh
# against that run on the demo as it is, which a setup test plays first; a box naming the scene
# fails it (the class TOLD).
set(sweep_references ${CMAKE_CURRENT_BINARY_DIR}/demo_runs/references)
add_test(NAME sweep.reference.new_game
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/demo/sweep_run.sh $<TARGET_FILE:calvadrine> ${demo_runs_folder} none -
                 new_game)
set_tests_properties(sweep.reference.new_game PROPERTIES FIXTURES_REQUIRED demo_runs_folder
                     FIXTURES_SETUP sweep_reference_new_game TIMEOUT 600 ENVIRONMENT "SWEEP_RUNS=${sweep_references}")
add_test(NAME sweep.scenes/a004.SB.warm.plays
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/demo/sweep_run.sh $<TARGET_FILE:calvadrine> ${demo_runs_folder} warm
                 scenes/a004.SB new_game plays)
set_tests_properties(sweep.scenes/a004.SB.warm.plays PROPERTIES
                     FIXTURES_REQUIRED "demo_runs_folder;sweep_reference_new_game" TIMEOUT 600
                     ENVIRONMENT "SWEEP_RUNS=${sweep_references}")

# Five minutes of game time of seeded random input; under the sanitizers it takes several
# minutes of its own, so it is started first (its cost) and runs beside the rest.
add_test(NAME soak.five_minutes
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/demo/soak_run.sh $<TARGET_FILE:calvadrine> ${demo_runs_folder} 9000 1)
set_tests_properties(soak.five_minutes PROPERTIES FIXTURES_REQUIRED demo_runs_folder TIMEOUT 1800
                     ENVIRONMENT "SOAK_TIMEOUT=1700" COST 10000)
