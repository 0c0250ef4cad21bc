# File 206: the room's start-up script. The room runs only its start block,
# while it sets itself up: the affinity conditions under which the event
# scripts 232 + record become candidates for the next script.
start
# Record 0, event 232 (a first visit): a rank condition, any room singer of
# rank 0 with any other singer of rank 0 (a new game's affinity).
condition 0 -1 0 -1 -1 0 -1
# Record 1, event 233 (a gift): a level condition, the room singer at 30 to
# 100 with another singer at 30 to 100.
condition 1 -1 30 100 -1 30 100
# Record 2, event 234 (a dance): the room singer of rank 2 with another of
# rank 1 (own high and other high stay -1 from the set-up).
rank-condition 2 -1 2 -1 1
end-start
