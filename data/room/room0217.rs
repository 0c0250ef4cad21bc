# File 217: a common idle script. The room's singer strolls across the
# room and back while the camera keeps its eye on her head; the partner
# watches from the sofa side.
start
model 0 -1 0
model 1 -1 1
end-start
free-camera 0
camera-mode 2
visible 0 1
visible 1 1
position 0 -6 0 -4
rotation 0 0 90 0
position 1 4 0 6
rotation 1 0 -140 0
motion 0 0 0 0
motion 1 0 0 0
camera-eye 2 8 22
camera-target -6 4.5 -4
head-follow 0 0 -1.5 0        # the target follows the head, a little lower
fade-in -1 0.5
wait 0.5
motion 0 0 3 0.25             # walking
move 0 3 2 0 -4
wait 3
motion 0 0 0 0.25
turn 0 0.6 0 -90 0
wait 0.8
expression 0 2
motion 0 0 3 0.25
move 0 3 -6 0 -4
wait 3
motion 0 0 0 0.25
turn 0 0.6 0 30 0
head-follow-off
wait 0.6
camera-target-head 1 0 -1 0   # once at the partner
motion 1 0 1 0.3
expression 1 4
wait 1.5
