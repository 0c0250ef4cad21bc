# File 222: a common idle script. The player looks around freely for a
# while (the free camera, with its limits), then the scripted camera comes
# back to the two singers.
start
model 0 -1 0
model 1 -1 1
end-start
camera-mode 2
visible 0 1
visible 1 1
position 0 -4 0 2
rotation 0 0 25 0
position 1 4 0 2
rotation 1 0 -25 0
motion 0 0 0 0
motion 1 0 0 0
# The free camera starts from the rig's angles (its yaw 180 degrees on), not
# from the eye's height: the eye stands level with the target, inside the
# room, and the yaw limits lie round 180 degrees.
camera-eye 0 5 14
camera-target 0 5 0
limit-pitch 1 -30 60
limit-yaw 1 100 260
limit-roll 0 0 0
limit-distance 1 8 40
limit-pan 1 0 0
free-camera 1                 # the pad drives the view from the rig's
fade-in -1 0.5
motion 0 0 1 0.3
wait 3
motion 1 0 2 0.3
expression 1 2
wait 3
wait 2
free-camera 0                 # the rig again
motion 0 0 0 0.4
motion 1 0 0 0.4
expression 1 0
wait 1.5
