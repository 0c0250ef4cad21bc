# File 221: a common idle script (for singers 2 and 4). Stars float in the
# room while the room's singer looks around; the camera drifts up.
start
model 0 -1 0
model 1 -1 1
effect-group 1                # stars
end-start
free-camera 0
camera-mode 0                 # eye and angles
visible 0 1
visible 1 1
position 0 0 0 0
rotation 0 0 0 0
position 1 -6 0 -5
rotation 1 0 30 0
motion 0 0 0 0
motion 1 0 0 0
camera-eye 0 6 20
camera-angles 5 0 0
camera-distance 20
fade-in -1 0.5
effect 2 4 -4 9 -6            # a free star over the bed
effect 3 5 5 8 -8
wait 1
turn 0 1 0 -40 0
motion 0 0 2 0.3
expression 0 4
wait 1.5
turn 0 1.5 0 40 0
camera-eye-move 3 0 9 19
camera-turn 3 12 0 0
wait 2
eye 0 2 0.4 0.8
wait 1
effect-stop 2
effect-stop 3
turn 0 1 0 0 0
motion 0 0 0 0.3
expression 0 0
wait 1
