# File 218: a common idle script. The camera circles the two singers while
# they stretch; the orbit is the rig's: target, angles and distance.
start
model 0 -1 0
model 1 -1 1
end-start
free-camera 0
camera-mode 1                 # orbit around the target
visible 0 1
visible 1 1
position 0 -2.5 0 0
rotation 0 0 20 0
position 1 2.5 0 0
rotation 1 0 -20 0
motion 0 0 0 0
motion 1 0 0 0
camera-target 0 4.5 0
camera-angles 10 -30 0
camera-distance 22
fade-in -1 0.5
camera-turn 6 0 60 0          # a sixty-degree pan around them
motion 0 0 4 0.3
motion 1 0 4 0.3
wait 2
camera-distance-move 3 16
expression 0 6
expression 1 6
wait 2
motion 0 0 5 0.3
motion 1 0 5 0.3
wait 2
camera-turn-2 2 -5 0 0        # and a slight lift
motion 0 0 0 0.4
motion 1 0 0 0.4
wait 2
