# File 216: a common idle script. The two singers chat in the middle of the
# room while the camera slowly comes closer. Lengths in the game's units
# (a singer is about 7.4 tall; the singers keep to x -14..14, z -13.5..8 of the
# room, whose floor spans x -16.5..33, z -13.5..25.5).
start
model 0 -1 0                  # the room's singer, motion set 0
model 1 -1 1                  # the partner, motion set 1
end-start
free-camera 0
camera-mode 2                 # from the eye to the target
visible 0 1
visible 1 1
position 0 -3.5 0 3
rotation 0 0 35 0
position 1 3.5 0 3
rotation 1 0 -35 0
motion 0 0 0 0
motion 1 0 0 0
expression 0 0
expression 1 0
camera-eye 0 7.5 24
camera-target 0 4.5 0
fade-in -1 0.5
wait 1
camera-eye-move 4 0 6.8 15
motion 0 0 1 0.3
expression 0 3
mouth 0 2 0.2
wait 1.5
blink 1 0 0.15
motion 1 0 2 0.3
expression 1 5
mouth 1 1 0.2
wait 1.5
mouth 0 0 0.2
mouth 1 0 0.2
expression 0 1
expression 1 1
wait 1
eye 0 1 0.3 0.5
blink 0 0 0.15
wait 1
motion 0 0 0 0.5
motion 1 0 0 0.5
wait 1
